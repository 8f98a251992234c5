// Feeds arbitrary text to the remote parameter groups over the shipped content. The input is a
// key line followed by the JSON text of that key. A refused group must say why in a warning and
// leave every table exactly as it was; an accepted one must leave values that export and apply
// again without a refusal. Each run starts again from the shipped state.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "game/boot/RemoteParameters.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Row.h"
#include "platform/tabledb/Table.h"

namespace fs = std::filesystem;
using Vexa::Core::Data::Remote::RemoteParameters;

namespace {

void Check(bool ok, const char* what) { fuzz::Check("remote_groups", ok, what); }

using fuzz::ShippedFiles;

std::unique_ptr<tabledb::Database> FreshDatabase() {
    auto db = std::make_unique<tabledb::Database>();
    data::RegisterTables(*db);
    tabledb::Database::SetCurrent(db.get());
    tabledb::ContentLoader::LoadTexts(*db, ShippedFiles());
    return db;
}

void Append(std::string& out, const tabledb::Value& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out += '-';
            } else if constexpr (std::is_same_v<T, std::string>) {
                out += std::to_string(v.size()) + ':' + v;
            } else if constexpr (std::is_same_v<T, float>) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                out += std::to_string(bits);
            } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                                 std::is_same_v<T, bool>) {
                out += std::to_string(v);
            } else if constexpr (std::is_same_v<T, engine::DateTime>) {
                out += std::to_string(v.Ticks());
            } else if constexpr (std::is_same_v<T, tabledb::RowId>) {
                out += v.ToString();
            } else if constexpr (std::is_same_v<T, tabledb::RowRef>) {
                out += v.table.ToString() + '/' + v.row.ToString();
            } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                for (std::int32_t i : v) out += std::to_string(i) + ',';
            } else {
                for (int i = 0; i < T::length(); ++i) {
                    std::uint32_t bits = 0;
                    std::memcpy(&bits, &v[i], sizeof bits);
                    out += std::to_string(bits) + ',';
                }
            }
        },
        value);
    out += '|';
}

// Every stored value of every row, with the row ids, in table order.
std::string Fingerprint(const tabledb::Database& db) {
    std::string out;
    for (const tabledb::Table* table : db.Tables()) {
        out += table->Name() + '\n';
        for (const tabledb::Row* row : table->Rows()) {
            out += row->Id().ToString() + ':';
            for (const tabledb::Field* field : table->Fields())
                if (tabledb::IsStored(field->Kind())) Append(out, field->GetValue(*row));
            out += '\n';
        }
    }
    return out;
}

struct Warnings {
    Warnings() {
        engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string&, const std::string&, engine::LogType type) {
                if (type != engine::LogType::Log) ++count;
            });
    }
    int count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetEchoToStderr(false);
        Vexa::Core::Data::RegisterCoreCalculators();
        RemoteParameters::MarkPlayerSaveExists();  // no data folder is read
        return true;
    }();
    (void)quiet;
    static Warnings warnings;
    static std::unique_ptr<tabledb::Database> db = FreshDatabase();
    static const std::string shipped = Fingerprint(*db);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view key = input.substr(0, newline);
    const std::string_view json = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    const int warningsBefore = warnings.count;
    const bool applied = RemoteParameters::ApplyOne(key, json);
    const std::string after = Fingerprint(*db);
    if (!applied) {
        Check(warnings.count > warningsBefore, "a refused group logged no warning");
        Check(after == shipped, "a refused group changed the database");
        return 0;
    }
    // What was accepted exports as text that the same group takes again.
    for (const auto& exported : RemoteParameters::ExportGroups())
        if (exported.Key == key)
            Check(RemoteParameters::ApplyOne(exported.Key, exported.Json), "an export was refused");
    if (after != shipped) db = FreshDatabase();
    return 0;
}
