#pragma once
// The side of the debug inspector that game components see: a component that describes its live
// state as named watch fields implements IDebugInspectable and adds its fields to the sink it is
// handed. The inspector panel (tools/diagnostics/DebugInspectorPanel) is that sink: it collects
// the inspectables of its object and turns the fields into lines or into the event trace's
// export.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/core/Prelude.h"

namespace game {

class DebugWatchFields {
public:
    virtual ~DebugWatchFields() = default;

    // The Add family: the field's name first; the coloured forms add (marked, colour).
    virtual void AddString(const std::string& name, const std::string& value) = 0;
    virtual void AddStringColored(const std::string& name, const std::string& value, bool marked,
                                  const Color& colour) = 0;
    virtual void AddBool(const std::string& name, bool value) = 0;
    virtual void AddBoolColored(const std::string& name, bool value, bool marked, const Color& colour) = 0;
    virtual void AddInt(const std::string& name, int value) = 0;
    virtual void AddIntColored(const std::string& name, int value, bool marked, const Color& colour) = 0;
    virtual void AddFloat(const std::string& name, float value, int decimals) = 0;
    virtual void AddFloatColored(const std::string& name, float value, int decimals, bool marked,
                                 const Color& colour) = 0;
    // Callers written with the decimals before the value would convert silently; refused (an
    // int value then needs a float: AddFloat(name, float(n), 2)).
    void AddFloat(const std::string& name, int decimals, float value) = delete;
    virtual void AddVector(const std::string& name, const Vector3& value, int decimals) = 0;
    virtual void AddVectorColored(const std::string& name, const Vector3& value, int decimals, bool marked,
                                  const Color& colour) = 0;
    // A white line that is not marked.
    virtual void AddLine(const std::string& text) = 0;

protected:
    DebugWatchFields() = default;
    DebugWatchFields(const DebugWatchFields&) = default;
    DebugWatchFields& operator=(const DebugWatchFields&) = default;
};

class IDebugInspectable {
public:
    virtual ~IDebugInspectable() = default;
    // Calls the sink's Add members, one per watch field.
    virtual void AddDebugFields(DebugWatchFields& panel) = 0;
};

}  // namespace game
