// The main window's menu resource, whose first pop-up is offered for an area marked on the screen.
#pragma once

#define IDR_MAIN_MENU 457
