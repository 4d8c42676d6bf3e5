// Must compile: the forms of WaitUntil that are safe with g++ 12.
#include <memory>

#include "engine/core/Routine.h"

namespace {
bool Ready() {
    return true;
}
struct Owner {
    bool done = false;
    gw::Routine Waits(std::shared_ptr<bool> flag, int* counter) {
        co_await gw::WaitUntil([] { return Ready(); });
        co_await gw::WaitUntil([this] { return done; });
        co_await gw::WaitUntil([counter] { return *counter > 2; });
        co_await gw::WaitUntil(&Ready);
        auto named = [flag] { return *flag; };
        co_await gw::WaitUntil(named);
    }
};
}  // namespace

int main() {
    Owner owner;
    (void)owner;
}
