#pragma once
// The tables, indexes and schema version of quillstead.db.
#include "platform/result.h"
#include "store/sqlite.h"

namespace qs::store::schema {

// Creates what is missing and leaves existing tables as they are; safe to run
// on every opening.
Result<void> create(sql::Connection& connection);

}  // namespace qs::store::schema
