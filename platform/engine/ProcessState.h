// The one owner of the process-wide state of the engine, the stand-ins and the game: a module
// keeps its state here, made on first use, instead of in a function-local static:
//     static State& state = engine::ProcessState::Make<State>();
// Function-local statics go down at exit in the reverse order they were made, under objects
// that still use them. The owner goes down in one order: first the engine is reset as
// App::ResetAll does (every reset hook, then every scene and object released) while every state
// still lives, then the states are destroyed, the newest first.
#pragma once
#include <memory>
#include <utility>

namespace engine {

class ProcessState {
public:
    // A new state, kept until the process exits. Each call makes another one: call it once, from
    // the initializer of a function-local static reference.
    template <class T, class... Args>
    static T& Make(Args&&... args) {
        return Keep(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // The same for a state the caller made (a type whose constructor only it can reach).
    template <class T>
    static T& Keep(std::unique_ptr<T> state) {
        T& kept = *state;
        Adopt(std::make_unique<Held<T>>(std::move(state)));
        return kept;
    }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class T>
    struct Held final : Base {
        explicit Held(std::unique_ptr<T> v) : value(std::move(v)) {}
        std::unique_ptr<T> value;
    };
    static void Adopt(std::unique_ptr<Base> state);
    friend struct ProcessStateOwner;
};

}  // namespace engine
