// Resource and control ids of the Report window.
#pragma once

#define IDD_REPORT 496
#define IDD_REPORT_LIST 497
#define IDR_REPORT_MENU 507

#define IDC_REPORT_TABS 1267
#define IDC_REPORT_LIST 1273
#define IDC_REPORT_SCROLL 1317

#define ID_REPORT_LIST_COPY 32781
#define ID_REPORT_COPY 32833
#define ID_REPORT_SAVE 32836
