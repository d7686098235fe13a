#pragma once
// The game root's managers in creation order, and the lifecycle passes over them. The start-up,
// shut-down and update passes guard each call, so one failing manager cannot stop the others.
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/object/Exception.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/DebugLog.h"

namespace game {

template <class T>
class ManagerList {
public:
    ManagerList() = default;
    ManagerList(const ManagerList&) = delete;
    ManagerList& operator=(const ManagerList&) = delete;

    // Takes ownership; a null entry is kept (the guarded passes log it).
    T* Add(std::unique_ptr<T> entry) {
        T* raw = entry.get();
        entries_.push_back(std::move(entry));
        typed_.clear();
        return raw;
    }
    // Removes (and destroys) the first occurrence.
    void Remove(const T* entry) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->get() == entry) {
                // Forget the lookups first: the dying manager's destructor may look others up.
                std::unique_ptr<T> dying = std::move(*it);
                entries_.erase(it);
                typed_.clear();
                dying.reset();
                return;
            }
        }
    }
    int get_Count() const { return static_cast<int>(entries_.size()); }
    void Clear() {
        std::vector<std::unique_ptr<T>> dying = std::move(entries_);
        entries_.clear();
        typed_.clear();
        dying.clear();
    }

    // Null outside 0..count-1.
    T* Get(int index) const {
        if (index < 0 || index >= get_Count()) return nullptr;
        return entries_[static_cast<std::size_t>(index)].get();
    }

    // The first entry that is a TManager (its class or a subclass); null, with a warning, when none is.
    // Each type's answer is found once and kept until the list changes (the game asks for
    // managers many times per frame). Main thread only, like the managers themselves.
    template <class TManager>
    TManager* Get() const {
        const std::size_t index = TypeIndex<TManager>();
        if (index >= typed_.size()) typed_.resize(index + 1);
        Lookup& slot = typed_[index];
        if (!slot.resolved) {
            slot.resolved = true;
            slot.found = nullptr;
            for (const auto& entry : entries_) {
                if (auto* found = dynamic_cast<TManager*>(entry.get())) {
                    slot.found = found;
                    break;
                }
            }
        }
        // Read before logging: the log may look managers up too, moving the slots.
        auto* found = static_cast<TManager*>(slot.found);
        if (found == nullptr)
            DebugLog::Log(std::string("ManagerList: no manager of type ") + typeid(TManager).name());
        return found;
    }

    // Forward passes re-read the count, so an entry added by a hook is visited in the same pass.
    void InitialiseAll() {
        for (int i = 0; i < get_Count(); ++i) Guarded("InitialiseAll: ", i, [](T& m) { m.OnInitialise(); });
    }
    void StartAll() {
        for (int i = 0; i < get_Count(); ++i) Guarded("StartAll: ", i, [](T& m) { m.OnStart(); });
    }
    // Reads the count once: managers made during shut-down are not shut down.
    void ShutdownAllReverse() {
        const int n = get_Count();
        for (int i = n - 1; i >= 0; --i) Guarded("ShutdownAll: ", i, [](T& m) { m.OnShutdown(); });
    }
    void UpdateAll() {
        for (int i = 0; i < get_Count(); ++i) {
            if (Get(i) == nullptr) {
                DebugLog::Log("UpdateAll: null manager at index " + std::to_string(i));
                continue;
            }
            Guarded("UpdateAll: ", i, [](T& m) { m.OnUpdate(); });
        }
    }
    // The drawing and settings passes are not guarded: a fault reaches the caller.
    void DrawGuiAll() {
        for (int i = 0; i < get_Count(); ++i) {
            T* m = Get(i);
            if (m == nullptr) throw NullReferenceException("DrawGuiAll: null manager");
            m->OnDrawGui();
        }
    }
    void SaveSettingsAll(AsyncSaveWriter* store) {
        for (int i = 0; i < get_Count(); ++i)
            if (T* m = Get(i)) m->OnSaveSettings(store);
    }
    void LoadSettingsAll(AsyncSaveWriter* store) {
        for (int i = 0; i < get_Count(); ++i)
            if (T* m = Get(i)) m->OnLoadSettings(store);
    }

private:
    template <class F>
    void Guarded(const char* prefix, int index, F&& hook) {
        try {
            T* m = Get(index);
            if (m == nullptr) throw NullReferenceException("null manager at index " + std::to_string(index));
            hook(*m);
        } catch (const std::exception& e) {
            DebugLog::Log(prefix + std::string(e.what()));
        } catch (...) {
            DebugLog::Log(prefix + std::string("unknown exception"));
        }
    }

    // A dense index per looked-up type, shared by every list.
    static std::size_t NextTypeIndex() {
        static std::size_t next = 0;
        return next++;
    }
    template <class TManager>
    static std::size_t TypeIndex() {
        static const std::size_t index = NextTypeIndex();
        return index;
    }
    struct Lookup {
        void* found = nullptr;  // the TManager* of the slot's type, already cast
        bool resolved = false;
    };

    std::vector<std::unique_ptr<T>> entries_;
    mutable std::vector<Lookup> typed_;  // by TypeIndex; empty after every change
};

}  // namespace game
