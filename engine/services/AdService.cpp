#include "engine/services/AdService.h"

namespace eng {
namespace {
std::unique_ptr<AdService>& slot() {
    static std::unique_ptr<AdService> s;
    return s;
}
} // namespace

AdService* AdService::instance() { return slot().get(); }
void AdService::install(std::unique_ptr<AdService> service) { slot() = std::move(service); }

} // namespace eng
