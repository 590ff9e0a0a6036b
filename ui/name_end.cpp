#include "ui/name_end.h"

std::string name_end(std::string_view name, int room) {
    if (static_cast<int>(name.size()) <= room) return std::string(name);
    const size_t kept = room > 3 ? static_cast<size_t>(room - 3) : 0;
    return "..." + std::string(name.substr(name.size() - kept));
}
