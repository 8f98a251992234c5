// Base of the remote parameter groups: each remote key holds one JSON object that its group
// writes into table rows (Apply) and builds back from them for authoring (Export). A group
// reads and checks the whole text before it writes anything, so a value that cannot be parsed
// changes no row.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tabledb {
class Row;
}

namespace Vexa::Core::Data::Remote {

class RemoteParam {
public:
    static constexpr std::string_view LOG_KEY = "RemoteParameters";
    static constexpr std::string_view DecimalNumber = R"(-?\d+\.\d+(?:[eE][-+]?\d+)?)";

    virtual ~RemoteParam() = default;

    virtual std::string_view Key() const = 0;
    // The settings row mapped field by field, or null for groups that map lists of rows.
    virtual tabledb::Row* Entity() const = 0;
    // Throws std::exception on malformed JSON, a member of the wrong type or a missing row.
    virtual void Apply(std::string_view raw) = 0;
    virtual std::string Export() = 0;

    // Compact JSON with every decimal number rounded to 4 places (ties to even) and printed
    // without trailing zeros, so a float 0.1 reads 0.1 and 2.0 reads 2.
    static std::string ToCompactJson(const nlohmann::ordered_json& o);

protected:
    // The JSON text as an object; throws std::runtime_error naming the key otherwise.
    nlohmann::json ParseObject(std::string_view raw) const;

    // Typed reads of one member, throwing std::runtime_error naming key and member on a value
    // of the wrong type (whole numbers for int and long, finite numbers for float).
    bool ReadBool(const nlohmann::json& v, std::string_view member) const;
    std::int32_t ReadInt(const nlohmann::json& v, std::string_view member) const;
    std::int64_t ReadLong(const nlohmann::json& v, std::string_view member) const;
    float ReadFloat(const nlohmann::json& v, std::string_view member) const;
    std::string ReadText(const nlohmann::json& v, std::string_view member) const;
    // The array member `member` of `root` (absent: empty), each element an object.
    std::vector<nlohmann::json> ReadList(const nlohmann::json& root, std::string_view member) const;

    [[noreturn]] void Fail(std::string_view member, std::string_view expected) const;

    // Logs that a value of the right type was refused for its meaning and which value stays.
    void WarnRefused(std::string_view member, const nlohmann::ordered_json& value, std::string_view rule,
                     const nlohmann::ordered_json& kept) const;
};

// What a number's meaning allows: counts, balances and cooldowns are not below 0, divisors and
// durations that must pass are above 0.
enum class eRange { Any, NotNegative, Positive };

// Why `value` is outside `range` ("must not be below 0"), or empty.
std::string RangeProblem(eRange range, double value);

// A number bounded at both ends: above `low`, at most `high` (speeds, multipliers).
struct Limits {
    double low;
    double high;
};

// Why `value` is outside `limits` ("must be above 0 and at most 50"), or empty.
std::string RangeProblem(const Limits& limits, double value);

// A group that maps each of its members to the same-named field of one settings row "Default".
// Members missing from the JSON keep the row's value; every mapped field is written back.
template <typename TRow>
class SettingsParam : public RemoteParam {
public:
    tabledb::Row* Entity() const override { return Row(); }

    void Apply(std::string_view raw) override {
        TRow* row = RequireRow();
        nlohmann::ordered_json values = PullFromDb(*row);
        const nlohmann::json incoming = ParseObject(raw);
        for (const Mapped& field : _fields) {
            auto it = incoming.find(std::string(field.name));
            if (it == incoming.end()) continue;
            nlohmann::ordered_json value = field.check(*this, *it);
            if (value.is_number()) {
                std::string why = RangeProblem(field.range, value.get<double>());
                if (why.empty() && field.limits) why = RangeProblem(*field.limits, value.get<double>());
                if (!why.empty()) {
                    WarnRefused(field.name, value, why, values[std::string(field.name)]);
                    continue;
                }
            }
            values[std::string(field.name)] = std::move(value);
        }
        for (const Mapped& field : _fields) field.write(*row, values[std::string(field.name)]);
    }

    std::string Export() override { return ToCompactJson(PullFromDb(*RequireRow())); }

    // Member names in declaration order.
    std::vector<std::string> MappedFields() const {
        std::vector<std::string> names;
        for (const Mapped& field : _fields) names.emplace_back(field.name);
        return names;
    }

protected:
    struct Mapped {
        std::string_view name;
        std::function<nlohmann::ordered_json(const TRow&)> read;
        std::function<nlohmann::ordered_json(const RemoteParam&, const nlohmann::json&)> check;
        std::function<void(TRow&, const nlohmann::ordered_json&)> write;
        eRange range = eRange::Any;
        std::optional<Limits> limits = std::nullopt;
    };

    void MapBool(std::string_view name, bool (TRow::*get)() const, void (TRow::*set)(bool)) {
        _fields.push_back({name, [get](const TRow& r) { return nlohmann::ordered_json((r.*get)()); },
                           [name](const RemoteParam& p, const nlohmann::json& v) {
                               return nlohmann::ordered_json(static_cast<const SettingsParam&>(p).ReadBool(v, name));
                           },
                           [set](TRow& r, const nlohmann::ordered_json& v) { (r.*set)(v.get<bool>()); }});
    }
    void MapInt(std::string_view name, std::int32_t (TRow::*get)() const, void (TRow::*set)(std::int32_t),
                eRange range = eRange::Any) {
        _fields.push_back({name, [get](const TRow& r) { return nlohmann::ordered_json((r.*get)()); },
                           [name](const RemoteParam& p, const nlohmann::json& v) {
                               return nlohmann::ordered_json(static_cast<const SettingsParam&>(p).ReadInt(v, name));
                           },
                           [set](TRow& r, const nlohmann::ordered_json& v) { (r.*set)(v.get<std::int32_t>()); },
                           range});
    }
    void MapFloat(std::string_view name, float (TRow::*get)() const, void (TRow::*set)(float),
                  eRange range = eRange::Any) {
        _fields.push_back({name, [get](const TRow& r) { return nlohmann::ordered_json((r.*get)()); },
                           [name](const RemoteParam& p, const nlohmann::json& v) {
                               return nlohmann::ordered_json(static_cast<const SettingsParam&>(p).ReadFloat(v, name));
                           },
                           [set](TRow& r, const nlohmann::ordered_json& v) { (r.*set)(v.get<float>()); }, range});
    }
    void MapFloat(std::string_view name, float (TRow::*get)() const, void (TRow::*set)(float), Limits limits) {
        MapFloat(name, get, set);
        _fields.back().limits = limits;
    }

private:
    static TRow* Row() { return TRow::GetEntity(std::string_view("Default")); }
    TRow* RequireRow() const {
        TRow* row = Row();
        if (!row) throw std::runtime_error("[" + std::string(Key()) + "] the settings row \"Default\" is missing");
        return row;
    }
    nlohmann::ordered_json PullFromDb(const TRow& row) const {
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const Mapped& field : _fields) values[std::string(field.name)] = field.read(row);
        return values;
    }

    std::vector<Mapped> _fields;
};

}  // namespace Vexa::Core::Data::Remote
