// The drawing layers of sprites and world-space canvases, bottom first, and a drawable's choice of one.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Brisvale::Platform {

class SortingLayer {
public:
    // Drawn in this order; within a layer by sorting order, then creation order.
    static constexpr std::array<std::string_view, 5> kNames = {"Default", "Background", "Items", "Effects",
                                                               "UI"};

    // The layer's place in kNames; an unknown name logs one warning (per name) and draws as "Default".
    static int ValueOf(std::string_view name);
    static std::string_view NameOf(int value);

    const std::string& name() const { return layerName; }
    int value() const { return layerValue; }
    // An unknown name selects "Default" (and says so once).
    void Set(std::string_view name);

private:
    std::string layerName = "Default";
    int layerValue = 0;
};

}  // namespace Brisvale::Platform
