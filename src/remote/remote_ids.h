// Resource and control ids of the command monitor and of the notification-area icon.
#pragma once

#define IDD_VISA_MONITOR 419
#define IDI_VISA_TRAY 420
#define IDR_VISA_TRAY_MENU 421

#define IDC_MONITOR_MAX_ROWS 1085
#define IDC_MONITOR_LIST 1153
#define IDC_MONITOR_CLEAR 1157
#define IDC_MONITOR_COMMAND 1158
#define IDC_MONITOR_TREE 1160
#define IDC_MONITOR_SORT_BY_NAME 1161
#define IDC_MONITOR_SORT_BY_FUNCTION 1162
#define IDC_MONITOR_LIST_TEMPLATES 1163

#define IDM_VISA_SHOW 32772
#define IDM_VISA_EXIT 32773
