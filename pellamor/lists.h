// The list collections and their records, with the keys of their
// properties (Fields<T>), and what every part needs (pellamor/connection.h):
// for a program that reads and writes lists, at some half of the parsing
// that the whole library (pellamor/pellamor.h) costs.
#pragma once

#include "pellamor/connection.h"

#include "pellamor/lists/Account.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/EmployeePayroll.h"
#include "pellamor/lists/Employees.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemFixedAsset.h"
#include "pellamor/lists/ItemGroupLines.h"
#include "pellamor/lists/ItemGroups.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/ItemRecord.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/OtherNames.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/lists/PriceBlocks.h"
#include "pellamor/lists/ReadOnlyLists.h"
#include "pellamor/lists/SalesReps.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/ToDoList.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
