// An output channel that takes every byte and hands it to an explainer
// instead of a printer.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/port_link.h"

class explain_link : public port_link {
public:
    using byte_handler = std::function<void(const void* bytes, size_t count)>;
    explicit explain_link(byte_handler on_bytes) : on_bytes_(std::move(on_bytes)) {}

    long write(const void* bytes, size_t count) override {
        on_bytes_(bytes, count);
        return static_cast<long>(count);
    }
    std::string reason() const override { return {}; }

private:
    byte_handler on_bytes_;
};
