// Resource ids of the colour picker.
#pragma once

#define IDD_COLOR_TOOL 300
#define IDC_FIRST_SWATCH 1144
