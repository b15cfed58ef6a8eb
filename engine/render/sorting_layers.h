#pragma once
// Named sorting layers, back to front. World renderers draw by (layer, order in layer,
// depth, creation); a layer further down the list is drawn over the ones before it.
// "Default" is always a layer; on start the list is just { "Default" }.
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    static inline const std::string kDefault = "Default";

    // Replaces the list. "Default" is inserted at the front when the list lacks it, and
    // a name given twice keeps its first place.
    static void define(const std::vector<std::string>& backToFront);
    static const std::vector<std::string>& all();
    // Position in the list, or -1 for a name that is not a layer.
    static int indexOf(const std::string& name);
    // Counts the calls of define(), so a position kept by a renderable is known to be current.
    static unsigned generation();
};

}  // namespace engine
