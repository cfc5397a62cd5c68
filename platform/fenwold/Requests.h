// Answering one fwXML request: the envelope, the messages in order, and the
// response as the product writes it.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/fenwold/CompanyFile.h"

namespace pellamor::fenwold {

// The response to a request of the ordinary message set (FWXMLMsgsRq) on a
// company file. The whole request is one transaction: a message that fails
// leaves nothing of its own behind, and a request that cannot be read
// (MalformedRequest) changes nothing at all.
PELLAMOR_API std::string AnswerRequest(CompanyFile& file, std::string_view fileMode, std::string_view request);

// The response to a request of the subscription message set
// (FWXMLSubscriptionMsgsRq) on a company file, where the product keeps the
// subscriptions. The set says nothing of errors: every message is answered.
// Its DOCTYPE may name an fwXML version the product speaks or the product's
// own version ("13.0"), which stands for the newest fwXML version.
PELLAMOR_API std::string AnswerSubscriptionRequest(CompanyFile& file, std::string_view request);

}  // namespace pellamor::fenwold
