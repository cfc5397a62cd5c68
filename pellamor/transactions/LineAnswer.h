// How a transaction's line is read from the product's answer. The product
// answers a line with its TxnLineID first, then the elements of the line's
// saved form; a line's table lists its TxnLineID among the readers besides
// the saved form, after it. Read in the answer's order, each element's reader
// is found among the readers after the one before, without hashing its name.
#pragma once

#include "pellamor/base/RecordPart.h"
#include "pellamor/base/RecordTable.h"

namespace pellamor {

// Line table T with its saved form in the answer's order.
template <class T> struct LineAnswer : T {
  static constexpr typename T::Step RetForm[] = {T::Always(T::TxnLineID), T::Steps(T::RetForm)};
};

// `kind`, a kind of line of class L written by table T, read and checked in
// the answer's order: the same readers, so the same values and errors.
template <class L, class T> constexpr record::LineKind ReadInAnswerOrder(record::LineKind kind) {
  kind.read = record::LineKindOf<L, LineAnswer<T>>().read;
  return kind.CheckedBy(&record::CheckLineRow<L, LineAnswer<T>>);
}

}  // namespace pellamor
