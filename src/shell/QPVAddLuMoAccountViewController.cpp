/*
 * Sets up a titled screen with one text field at a fixed place.
 */
#include "shell/QPVAddLuMoAccountViewController.h"

QPVAddLuMoAccountViewController::QPVAddLuMoAccountViewController()
    : QPVUIBaseTitleVC(std::string("QPVAddLuMoAccountViewController")) {
    T_acounts = std::make_shared<ui::TextField>(ui::Rect(20, 40, 280, 31));
}
