// The ids given to tables, views, fields and content rows whose schema or content states none.
// The generator and the content loader both use these, so they always agree.
#pragma once
#include <string_view>

#include "platform/tabledb/RowId.h"

namespace tabledb {

RowId DerivedTableId(std::string_view table);
RowId DerivedViewId(std::string_view view);
RowId DerivedFieldId(std::string_view table, std::string_view field);
// `owner` is the owner row's id in a nested table (empty otherwise); `occurrence` counts the
// earlier rows with the same owner and name.
RowId DerivedRowId(std::string_view table, const RowId& owner, std::string_view name, int occurrence);

}  // namespace tabledb
