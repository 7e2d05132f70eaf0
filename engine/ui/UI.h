#pragma once

// Every UI widget in one include.
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/ui/WebView.h"
#include "engine/ui/Widget.h"
