// The generator's reading of schemas: accepted forms, and problems named with their file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/tabledb/DerivedIds.h"
#include "tools/tablegen/Schema.h"

namespace {

namespace fs = std::filesystem;

// A scratch schema folder with an index of two tables, A (ordinary) and B (nested in A).
struct SchemaDir {
    SchemaDir() {
        root = fs::temp_directory_path() /
               ("tablegen_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "core" / "schema");
        Write("index.json", R"({"tables": [{"table": "A", "domain": "core"}, {"table": "B", "domain": "core"}],
                                "views": [{"view": "V", "domain": "core"}]})");
    }
    ~SchemaDir() { fs::remove_all(root); }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    void Schema(const std::string& table, const std::string& text) { Write("core/schema/" + table + ".json", text); }
    tablegen::Model Load() { return tablegen::LoadModel(root / "index.json", root); }
    std::string Problems() {
        try {
            Load();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    fs::path root;
};

const char* kA = R"({"table": "A", "rows": ["Default", "Free Item"], "fields": [
    {"name": "name", "kind": "name"}, {"name": "Kids", "kind": "nested", "target": "B"}]})";
const char* kB = R"({"table": "B", "owner": {"table": "A", "field": "Parent", "list": "Kids"}, "fields": [
    {"name": "Parent", "kind": "relation", "target": "A"}, {"name": "name", "kind": "name"},
    {"name": "Other", "kind": "relation", "target": "A", "id": ["0x1", "0x2"]}]})";

TEST(TablegenSchema, ReadsTablesInIndexOrderWithIdsAndInboundLists) {
    SchemaDir dir;
    dir.Schema("B", kB);
    dir.Schema("A", kA);
    const tablegen::Model model = dir.Load();
    ASSERT_EQ(model.tables.size(), 2u);
    EXPECT_EQ(model.tables[0].name, "A");
    EXPECT_EQ(model.tables[0].id, tabledb::DerivedTableId("A"));
    EXPECT_EQ(model.tables[0].rows[1].identifier, "FreeItem");
    const tablegen::TableDef& b = model.tables[1];
    EXPECT_TRUE(b.nested);
    EXPECT_EQ(b.fields[0].name, "Parent") << "schema order kept, owner first";
    EXPECT_EQ(b.fields[2].id, tabledb::RowId(1, 2));
    // The owner relation gives the nested list, not an inbound list; Other gives one.
    ASSERT_EQ(model.inbound.at("A").size(), 1u);
    EXPECT_EQ(model.inbound.at("A")[0].field->name, "Other");
}

TEST(TablegenSchema, TablesWithoutSchemaAreSkippedWithANote) {
    SchemaDir dir;
    dir.Schema("B", kB);
    const tablegen::Model model = dir.Load();
    ASSERT_EQ(model.tables.size(), 1u);
    EXPECT_FALSE(model.notes.empty());
}

TEST(TablegenSchema, ProblemsAreNamed) {
    struct Case {
        const char* a;
        const char* says;
    } cases[] = {
        {R"({"table": "A", "fields": [{"name": "name", "kind": "name"}, {"name": "X", "kind": "integer"}]})",
         "unknown kind"},
        {R"({"table": "A", "fields": [{"name": "X", "kind": "int"}]})", "exactly one field of kind \"name\""},
        {R"({"table": "Z", "fields": [{"name": "name", "kind": "name"}]})", "the file's name"},
        {R"({"table": "A", "fields": [{"name": "name", "kind": "name"}, {"name": "name", "kind": "int"}]})", "twice"},
        {R"({"table": "A", "rows": ["A B", "AB"], "fields": [{"name": "name", "kind": "name"}]})", "E_AB twice"},
        {R"({"table": "A", "fields": [{"name": "name", "kind": "name"}, {"name": "E", "kind": "enum", "enum": "eNone"}]})",
         "eNone"},
        {R"({"table": "A", "fields": [{"name": "name", "kind": "name"}, {"name": "R", "kind": "relation", "target": "Q"}]})",
         "not a table of the index"},
        {R"({"table": "A", "id": "123", "fields": [{"name": "name", "kind": "name"}]})", "32 hex digits"},
        {R"({"table": "A", "fields": [{"name": "name", "kind": "name"}, {"name": "Id", "kind": "int"}]})", "clash"},
        {R"({"table": "A", "fields": [{"name": "name", "kind": "name"}, {"name": "class", "kind": "int"}]})",
         "keyword"},
        {R"({"table": "A", "fields": [{"name": "name", "kind": "name"}, {"name": "K", "kind": "nested", "target": "B"}]})",
         "owner"},
        {R"({"table": "A", "fields": [{"name": "name", "kind": "name"}, {"name": "C", "kind": "computed", "type": "int", "calculator": "X", "save": true}]})",
         "player state"},
        {R"({"table": "A", "views": ["V"], "fields": [{"name": "name", "kind": "name"}]})", "needs field Icon"},
        {"{ broken", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        SchemaDir dir;
        dir.Schema("A", c.a);
        dir.Schema("B", kB);
        dir.Schema(
            "V",
            R"({"view": "V", "members": [{"name": "name", "kind": "name"}, {"name": "Icon", "kind": "asset", "asset": "sprite"}]})");
        const std::string problems = dir.Problems();
        EXPECT_NE(problems.find(c.says), std::string::npos) << problems;
    }

    SchemaDir stray;
    stray.Schema("A", kA);
    stray.Schema("B", kB);
    stray.Schema("Extra", R"({"table": "Extra", "fields": [{"name": "name", "kind": "name"}]})");
    EXPECT_NE(stray.Problems().find("not listed"), std::string::npos);
}

}  // namespace
