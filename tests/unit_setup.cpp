// The unit tests run the show's code as the program does: with its hooks and
// its archive table registered with the framework before anything else.
#include "support.h"

namespace {
class ProjectEnvironment : public ::testing::Environment {
public:
    void SetUp() override { PR_register_hooks(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectEnvironment);
}  // namespace
