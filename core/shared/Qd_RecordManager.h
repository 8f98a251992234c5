// Records, per target, start values with the setter that writes each back, so a preview that
// changes objects for a while can restore them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Qd {

class IRecordData {
public:
    virtual ~IRecordData() = default;
    virtual void UndoAction() = 0;
};

template <typename T>
class RecordData final : public IRecordData {
public:
    RecordData(T value, std::function<void(T)> setter) : _value(std::move(value)), _setter(std::move(setter)) {}
    void UndoAction() override {
        if (_setter) _setter(_value);
    }

private:
    T _value;
    std::function<void(T)> _setter;
};

class Qd_RecordManager {
public:
    // With preview on, records (startValue, setter) for target; with it off, writes every record
    // of target back, oldest first, and keeps them. A missing target is ignored.
    template <typename T>
    static void RecordOrUndoObject(bool isPreviewOn, const void* target, T startValue, std::function<void(T)> setter) {
        if (!target) return;
        if (isPreviewOn) {
            Records()[target].push_back(std::make_unique<RecordData<T>>(std::move(startValue), std::move(setter)));
            return;
        }
        WriteBack(target);
    }

    static void Clear();

private:
    using RecordMap = std::map<const void*, std::vector<std::unique_ptr<IRecordData>>>;
    static RecordMap& Records();
    static void WriteBack(const void* target);
};

}  // namespace Qd
