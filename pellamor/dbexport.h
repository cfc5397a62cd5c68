// The database export: the client's database connection, the export's
// tables and its log, and what every part needs (pellamor/connection.h).
#pragma once

#include "pellamor/connection.h"

#include "pellamor/dbexport/ExportSchema.h"
#include "pellamor/dbexport/LogFile.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
