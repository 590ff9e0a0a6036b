#include "platform/port_reason.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>

#include "platform/files.h"

std::string system_reason(int err, const std::string& path) {
    switch (err) {
        case 0:
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case ETIMEDOUT: return "No answer for " + std::to_string(write_timeout_seconds()) + " seconds";
        case EPIPE: return "Connection closed";
        case EACCES:
        case EPERM: {
            struct stat st;
            if (stat(device_path(path).c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
                const struct group* g = getgrgid(st.st_gid);
                if (g && st.st_gid != 0) return std::string("Permission denied: add yourself to group ") + g->gr_name;
            }
            return "Permission denied";
        }
        default: return std::strerror(err);
    }
}
