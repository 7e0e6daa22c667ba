#pragma once
// One analytics event parameter: a name and a string, integer or floating-point value (what the
// backend stores; other values are the caller's to turn into text first).
#include <cstdint>
#include <string>
#include <utility>

#include "engine/json/Value.h"

namespace services::cloud {

struct Parameter {
    Parameter(std::string nameIn, std::string text) : name(std::move(nameIn)), value(std::move(text)) {}
    Parameter(std::string nameIn, const char* text) : name(std::move(nameIn)), value(text) {}
    Parameter(std::string nameIn, std::int64_t number) : name(std::move(nameIn)), value(number) {}
    Parameter(std::string nameIn, int number) : name(std::move(nameIn)), value(number) {}
    Parameter(std::string nameIn, double number) : name(std::move(nameIn)), value(number) {}

    std::string name;
    engine::json::Value value;
};

}  // namespace services::cloud
