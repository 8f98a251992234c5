// Everything of the task library in one include.
#pragma once
#include "platform/tasks/AsyncOperationTasks.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tasks/PlayerLoop.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/WaitForEvent.h"
#include "platform/tasks/WhenAll.h"
