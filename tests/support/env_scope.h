// An environment variable set (or unset, for nullopt) for one scope, and
// put back as it was afterwards.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

struct env_scope {
    const char* var;
    std::optional<std::string> old;
    env_scope(const char* v, std::optional<std::string> value) : var(v) {
        if (const char* o = std::getenv(var)) old = o;
        value ? setenv(var, value->c_str(), 1) : unsetenv(var);
    }
    ~env_scope() { old ? setenv(var, old->c_str(), 1) : unsetenv(var); }
    env_scope(const env_scope&) = delete;
    env_scope& operator=(const env_scope&) = delete;
};
