#include "terrain.h"
// Placeholder: the terrain passes land with the maps work.
TerrainSizes terrainSizes(float) { return {}; }
void generateTerrain(Console&, ClimateState&) {}
void seedAltitudes(Console&, ClimateState&) {}
void smoothFirstRow(Console&, ClimateState&) {}
void smoothLastRow(Console&, ClimateState&) {}
void smoothInterior(Console&, ClimateState&) {}
