/*
 * Runs two kinds of coroutine over one shared list of riders: a jump task for each added rider,
 * which appends the rider once it lands, and a move loop, which advances the list and hands riders
 * to exits. Both take their token from cts, so a rider only jumps if the conveyor was started
 * before it was added, and stopping cancels both kinds. Riders and exits are kept as Held entries
 * whose get() turns null once the object behind them is gone. Landed riders stay in the list
 * across a stop and a restart.
 */
#include "game/level/ConveyorController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Game::Components::RunnerPath::Conveyor {

namespace {

// Builds the rotation from right, up and forward columns, so local +Z points along forward: (0, 0,
// 1) gives the identity. The vector must not be zero, since it is normalized first.
glm::quat LookAlong(const glm::vec3& forward) {
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(glm::vec3(0.f, 1.f, 0.f), f);
    // A forward pointing straight up or down is parallel to world up, so the cross product
    // vanishes and normalizing it would give NaN. World X stands in as the right axis.
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1.f, 0.f, 0.f);
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

}  // namespace

template <typename T>
ConveyorController::Held<T> ConveyorController::Hold(T* item) {
    Held<T> held;
    if (item == nullptr) return held;
    held.item = item;
    // The two interfaces do not derive from engine::Object, so only a run-time cast can tell
    // whether the implementer is one. The fallback relies on the callers having checked
    // Transform() for null.
    if (auto* object = dynamic_cast<engine::Object*>(item)) held.life = object;
    else held.life = static_cast<engine::Object*>(item->Transform());
    return held;
}

std::vector<IConveyable*> ConveyorController::ObjectsOnConveyor() const {
    std::vector<IConveyable*> live;
    for (const Held<IConveyable>& rider : objectsOnConveyor)
        if (IConveyable* r = rider.get()) live.push_back(r);
    return live;
}

void ConveyorController::StartConveyor() {
    // The running loop holds a token of the old source, so that source is cancelled before it is
    // replaced. Otherwise two loops would walk the same list and move the riders twice a frame.
    if (cts) {
        cts->Cancel();
        cts->Dispose();
    }
    cts.emplace();
    isPaused = false;
    DOMoveObjectsAsync().Forget();
}

void ConveyorController::StopConveyor() {
    if (!cts) return;
    cts->Cancel();
    cts->Dispose();
    // An empty cts is also what tells AddObject not to start a jump.
    cts.reset();
}

void ConveyorController::AddExitPoint(IConveyorExitPoint* exitPoint) {
    if (exitPoint == nullptr || exitPoint->Transform() == nullptr) return;
    for (const Held<IConveyorExitPoint>& held : exitPoints)
        if (held.get() == exitPoint) return;
    exitPoints.push_back(Hold(exitPoint));
}

// The given order is kept and matters: the move loop gives a rider to the first exit in the list
// that it has reached, not to the nearest one.
void ConveyorController::SetExitPoints(const std::vector<IConveyorExitPoint*>& points) {
    exitPoints.clear();
    for (IConveyorExitPoint* point : points)
        if (point != nullptr && point->Transform() != nullptr) exitPoints.push_back(Hold(point));
}

void ConveyorController::AddObject(IConveyable* conveyable, float delay) {
    if (conveyable == nullptr || conveyable->Transform() == nullptr) return;
    conveyable->Transform()->SetParent(conveyorContainer.get(), true);
    // Without a running conveyor there is no source to ride on: the rider stays where it is.
    if (cts) DOJumpAndEnqueueAsync(Hold(conveyable), delay).Forget();
}

void ConveyorController::RemoveObject(IConveyable* conveyable) {
    // Riders whose objects are gone leave the line too.
    std::erase_if(objectsOnConveyor, [&](const Held<IConveyable>& held) {
        IConveyable* live = held.get();
        return live == nullptr || live == conveyable;
    });
    if (conveyable != nullptr && conveyable->Transform() != nullptr) conveyable->Transform()->SetParent(nullptr, true);
}

tasks::Task<> ConveyorController::DOJumpAndEnqueueAsync(Held<IConveyable> conveyable, float delay) {
    // Taken once at the start, so the jump stays tied to the conveyor run it began in even after
    // cts is replaced.
    const tasks::CancellationToken token = cts->Token();
    try {
        co_await tasks::Delay(static_cast<int>(delay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, token);
        if (conveyable.get() == nullptr) co_return;  // gone before its jump
        engine::Transform* rider = conveyable.get()->Transform();
        const glm::vec3 start = rider->position();
        // The start z is kept, so the jump only goes sideways and up or down; progress along the
        // line is left to the move loop.
        const glm::vec3 target{transform()->position().x, transform()->position().y, start.z};
        const glm::quat startRotation = rider->rotation();
        const glm::quat targetRotation = LookAlong(transform()->forward());
        float elapsed = 0.f;
        // A duration of zero or less skips the loop, which also avoids dividing by it, and the
        // rider goes straight to the target.
        while (elapsed < jumpDuration) {
            const float t = elapsed / jumpDuration;
            const float line = std::clamp(t, 0.f, 1.f);
            // The added height is a parabola that is zero at both ends and peaks at jumpHeight.
            // With a duration of 0.5 and 0.25 elapsed, t is 0.5 and the lift is 4 * jumpHeight *
            // 0.5 * 0.5 = jumpHeight.
            rider->SetPosition(start + (target - start) * line + glm::vec3(0.f, 4.f * jumpHeight * t * (1.f - t), 0.f));
            rider->SetRotation(glm::slerp(startRotation, targetRotation, line));
            elapsed += engine::Time::deltaTime();
            co_await tasks::NextFrame(token);
            if (conveyable.get() == nullptr) co_return;  // destroyed mid-jump
        }
        // Inside the loop t stays below 1, so the exact end pose is written here before the move
        // loop takes over.
        rider->SetPosition(target);
        rider->SetRotation(targetRotation);
        objectsOnConveyor.push_back(conveyable);
    } catch (const tasks::OperationCanceled&) {
        // a stopped conveyor drops the jump without enqueuing the rider
    }
}

tasks::Task<> ConveyorController::DOMoveObjectsAsync() {
    const tasks::CancellationToken token = cts->Token();
    if (token.IsCancellationRequested()) co_return;
    const auto move = [this] {
        // Pausing only skips the step; the loop keeps ticking, and jumps do not look at the flag.
        if (isPaused) return;
        const float step = Speed * engine::Time::deltaTime();
        // Backwards, so that riders can leave during the walk.
        // An exit may take several riders off the line while it is told of one, so the
        // next index is also kept inside the line.
        for (int i = static_cast<int>(objectsOnConveyor.size()) - 1; i >= 0;
             i = std::min(i, static_cast<int>(objectsOnConveyor.size())) - 1) {
            // With five riders and i at 4, an exit that removes four leaves one, and the next
            // index is min(4, 1) - 1 = 0. A plain i - 1 would give 3 and read past the end.
            IConveyable* rider = objectsOnConveyor[i].get();
            engine::Transform* t = rider != nullptr ? rider->Transform() : nullptr;
            if (t == nullptr) {
                objectsOnConveyor.erase(objectsOnConveyor.begin() + i);  // destroyed on the line
                continue;
            }
            t->SetPosition(t->position() + glm::vec3(0.f, 0.f, step));
            for (const Held<IConveyorExitPoint>& held : exitPoints) {
                IConveyorExitPoint* exit = held.get();
                engine::Transform* exitTransform = exit != nullptr ? exit->Transform() : nullptr;
                // An exit counts as reached once its z is not greater than the rider's, so a long
                // frame that carries the rider past it still triggers it.
                if (exitTransform == nullptr || exitTransform->position().z > t->position().z) continue;
                exit->OnObjectArrived(rider);
                // By identity: the exit may already have removed it, and others with it.
                const auto at = std::find_if(objectsOnConveyor.begin(), objectsOnConveyor.end(),
                                             [rider](const Held<IConveyable>& h) { return h.get() == rider; });
                if (at != objectsOnConveyor.end()) objectsOnConveyor.erase(at);
                // A rider goes to one exit only. Leaving here also means the exit list is not
                // walked any further after a callback that may have changed it.
                break;
            }
        }
    };
    move();
    // Each later frame moves the riders in the wait's check, until the conveyor stops.
    try {
        // The check never returns true, so the wait ends through the cancellation exception caught
        // below. Its lambda refers to move, which lives in this coroutine's frame for as long as
        // the wait does.
        co_await tasks::NextFrameUntil(
            [&move] {
                move();
                return false;
            },
            token);
    } catch (const tasks::OperationCanceled&) {}
}

}  // namespace Vexa::Game::Components::RunnerPath::Conveyor
