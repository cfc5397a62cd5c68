// Custom fields, subscriptions, event notifications, deleted records and
// the generic readers, and what every part needs (pellamor/connection.h).
#pragma once

#include "pellamor/connection.h"

#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/extensions/DataEventSubscriptions.h"
#include "pellamor/extensions/DeletedItems.h"
#include "pellamor/extensions/EventNotifications.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/extensions/MenuExtensions.h"
#include "pellamor/extensions/Subscriptions.h"
