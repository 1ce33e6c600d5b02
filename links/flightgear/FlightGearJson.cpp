#include "links/flightgear/FlightGearJson.h"

#include <nlohmann/json.hpp>

namespace lumeridan {

namespace {

using Json = nlohmann::json;

Json Parse(std::string_view body) {
    return Json::parse(body, nullptr, /*allow_exceptions=*/false);
}

// FlightGear leaves the index out of a node's JSON only when it is 0.
bool IsFirstOfItsName(const Json& node, std::string_view name) {
    const auto nameField = node.find("name");
    if (nameField == node.end() || !nameField->is_string() ||
        nameField->get_ref<const std::string&>() != name) {
        return false;
    }
    const auto index = node.find("index");
    return index == node.end() || (index->is_number_integer() && *index == 0);
}

std::optional<double> NumberValue(const Json& node) {
    if (!node.is_object()) {
        return std::nullopt;
    }
    const auto value = node.find("value");
    if (value == node.end() || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

std::optional<double> ChildValue(const Json& node, std::string_view name) {
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array()) {
        return std::nullopt;
    }
    for (const Json& child : *children) {
        if (child.is_object() && IsFirstOfItsName(child, name)) {
            return NumberValue(child);
        }
    }
    return std::nullopt;
}

std::string EscapeFormat(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        escaped += c;
        if (c == '%') {
            escaped += '%';
        }
    }
    return escaped;
}

}  // namespace

std::optional<FlightSample> ParsePositionNode(std::string_view body) {
    const Json node = Parse(body);
    if (!node.is_object()) {
        return std::nullopt;
    }
    const auto latitude = ChildValue(node, "latitude-deg");
    const auto longitude = ChildValue(node, "longitude-deg");
    const auto altitude = ChildValue(node, "altitude-ft");
    if (!latitude || !longitude || !altitude) {
        return std::nullopt;
    }
    return FlightSample{*latitude, *longitude, *altitude, 0.0};
}

std::optional<double> ParseHeadingNode(std::string_view body) {
    return NumberValue(Parse(body));
}

std::optional<bool> ParseSwitchNode(std::string_view body) {
    const Json node = Parse(body);
    if (!node.is_object()) {
        return std::nullopt;
    }
    const auto value = node.find("value");
    if (value != node.end() && value->is_boolean()) {
        return value->get<bool>();
    }
    if (const std::optional<double> number = NumberValue(node)) {
        return *number != 0.0;
    }
    return std::nullopt;
}

std::string MakeShowMessageArguments(std::string_view text, std::int32_t delaySec) {
    const Json arguments = {
        {"name", ""},
        {"children", Json::array({{{"name", "label"}, {"value", EscapeFormat(text)}},
                                  {{"name", "delay"}, {"value", delaySec}}})},
    };
    return arguments.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace lumeridan
