#pragma once
// The engine's faults. Everything the engine throws derives from engine::Exception,
// so that the guarded passes of the frame and of the game's managers can catch them.
#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // The fault's class name as the engine log prints it ("NullReferenceException").
    virtual const char* TypeName() const noexcept { return "Exception"; }
};

#define ENGINE_DECLARE_FAULT(Name)                                                   \
    class Name : public Exception {                                                  \
    public:                                                                          \
        explicit Name(const std::string& message = #Name) : Exception(message) {}    \
        const char* TypeName() const noexcept override { return #Name; }             \
    };

// Use of an unset reference.
ENGINE_DECLARE_FAULT(NullReferenceException)
// Use of a reference to an object that has been destroyed.
ENGINE_DECLARE_FAULT(MissingReferenceException)
ENGINE_DECLARE_FAULT(InvalidOperationException)
ENGINE_DECLARE_FAULT(ArgumentException)
ENGINE_DECLARE_FAULT(ArgumentNullException)
ENGINE_DECLARE_FAULT(ArgumentOutOfRangeException)
ENGINE_DECLARE_FAULT(IndexOutOfRangeException)
ENGINE_DECLARE_FAULT(InvalidCastException)
ENGINE_DECLARE_FAULT(KeyNotFoundException)
ENGINE_DECLARE_FAULT(FormatException)
ENGINE_DECLARE_FAULT(IOException)

#undef ENGINE_DECLARE_FAULT

}  // namespace engine
