/*
 * Builds a text key from a kind prefix and the names, and passes it to RowId::Derive; the prefix
 * keeps a table and a view of the same name on different keys.
 */
#include "platform/tabledb/DerivedIds.h"

#include <string>

namespace tabledb {

RowId DerivedTableId(std::string_view table) { return RowId::Derive("table:" + std::string(table)); }

RowId DerivedViewId(std::string_view view) { return RowId::Derive("view:" + std::string(view)); }

RowId DerivedFieldId(std::string_view table, std::string_view field) {
    return RowId::Derive("field:" + std::string(table) + "." + std::string(field));
}

RowId DerivedRowId(std::string_view table, const RowId& owner, std::string_view name, int occurrence) {
    std::string key = "row:" + std::string(table) + "/";
    if (!owner.IsEmpty()) key += owner.ToString() + "/";
    key += name;
    // Two appends, not "#" + to_string: GCC 12 warns falsely of overlapping copies (-Wrestrict) on that form.
    if (occurrence > 0) {
        key += '#';
        key += std::to_string(occurrence);
    }
    return RowId::Derive(key);
}

}  // namespace tabledb
