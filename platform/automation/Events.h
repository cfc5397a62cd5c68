// Connection-point events.
//
// An event interface is a sink class with virtual handlers. The source keeps
// the sinks connected to it and calls them synchronously, in the order they
// were connected. A handler may write to its by-reference arguments (the
// source reads them after the call), raise another event, or connect and
// disconnect sinks while it runs: a sink disconnected during a raise is not
// called any more, a sink connected during a raise waits for the next one.
//
// The source does not own its sinks: whoever connects a sink keeps it alive
// and disconnects it before it goes, as a WithEvents variable did.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/automation/ComError.h"

namespace pellamor::automation {

template <class Sink> class EventSource {
public:
  using Cookie = uint32_t;

  Cookie Connect(Sink& sink) {
    connections_.push_back({++lastCookie_, &sink});
    return lastCookie_;
  }

  // Error 5 for a cookie that is not connected.
  void Disconnect(Cookie cookie) {
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [cookie](const Connection& c) { return c.cookie == cookie; });
    if (it == connections_.end()) throw RuntimeError(errors::InvalidProcedureCall);
    connections_.erase(it);
  }

  size_t Count() const noexcept { return connections_.size(); }

  // Calls handler(sink) for every connected sink, in connection order.
  template <class Handler> void Raise(Handler&& handler) {
    const std::vector<Connection> snapshot = connections_;
    for (const Connection& c : snapshot) {
      if (Sink* sink = Find(c.cookie)) handler(*sink);
    }
  }

private:
  struct Connection {
    Cookie cookie;
    Sink* sink;
  };

  Sink* Find(Cookie cookie) const noexcept {
    for (const Connection& c : connections_)
      if (c.cookie == cookie) return c.sink;
    return nullptr;
  }

  std::vector<Connection> connections_;
  Cookie lastCookie_ = 0;
};

}  // namespace pellamor::automation
