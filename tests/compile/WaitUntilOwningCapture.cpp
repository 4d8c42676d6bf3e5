// Must not compile: an inline WaitUntil predicate that owns what it captures.
#include <memory>

#include "engine/core/Routine.h"

gw::Routine Waits(std::shared_ptr<bool> flag) {
    co_await gw::WaitUntil([flag] { return *flag; });
}
