// What every part of the object library needs: the session, the company
// and its generic collections, the errors a call raises or gathers, the
// enumerations, and the automation value types that the members take and
// give. Each part's header (pellamor/lists.h, pellamor/transactions.h,
// pellamor/reports.h, pellamor/extensions.h, pellamor/dbexport.h) brings it;
// pellamor/pellamor.h brings them all.
#pragma once

// ---- The session and the company ----
#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/Fields.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"

// ---- Errors and enumerations ----
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/frmUpdateXML.h"
#include "pellamor/core/pmEnumValue.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/rptDescriptor.h"
#include "platform/automation/ComError.h"

// ---- The automation value types ----
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Format.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
