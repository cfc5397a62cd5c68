// The request debug log: every request the library sends on a thread and
// every response it receives, in a text file of CR LF lines.
//
//   <PellamorLog CompanyPath="..." fwXMLVersion="..." ...>   when logging starts
//   <OUTGOING>                                              per send
//   the request
//   </OUTGOING>
//   <RETURNS>
//   the response
//   </RETURNS>
//   </PellamorLog>                                          when logging stops
//
// The file is XML-like, not a document: requests keep the declaration with
// encoding that requests for fwXML versions above 1.0 begin with, while the
// bare declaration and the product's DOCTYPEs are left out. The contents of
// SSN and CreditCardNumber elements (however their tags are spelt) and the
// session tickets never reach the file, which only its owner may read. An
// entry that cannot be written is lost without a word: logging never fails a
// request.
#pragma once

#include <string>
#include <string_view>

namespace pellamor {

// The values of the connection whose DebugLogPath was set; empty where it
// has not connected yet.
struct DebugLogHeader {
  std::string companyPath;
  std::string fwXMLVersion;
  std::string productName;
  std::string majorVersion;
  std::string minorVersion;
  std::string libraryVersion;
};

// Sets the thread's debug-log path. From no path to a path: the file is
// created (an existing one emptied) with the header line; when that fails
// the platform's file error is raised and logging stays off. From a path to
// another value: the new value is stored as it is, so a new file is appended
// to without a header, and the closing line goes to the old file; when that
// fails, the platform's file error is raised.
void SetDebugLogPath(const std::string& path, const DebugLogHeader& header);

// The end of a connection object: the closing line goes to the current file.
void EndDebugLog();

// One entry (a marker line, a request or a response), with the declarations
// left out and the secrets masked; nothing while no path is set.
void LogDebug(std::string_view text);

}  // namespace pellamor
