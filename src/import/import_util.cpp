#include "import/import_util.h"

int point_to_frequency(int i, int n, float centre, float width, float* result) {
    if (n == 1) return 0;
    float half = static_cast<float>(n) / 2.0f;
    *result = centre - ((half + 0.5f) - static_cast<float>(i)) * width / static_cast<float>(n - 1);
    return 1;
}
