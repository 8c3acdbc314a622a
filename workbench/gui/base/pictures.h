#pragma once
// The workbench's pictures, drawn by the program: the window icon, the splash picture and the About logo.
#include <QIcon>
#include <QPixmap>

namespace twinlex {

QIcon AppIcon();
// The splash picture, size x size pixels.
QPixmap SplashPicture(int size);
QPixmap LogoPicture(int width, int height);

}  // namespace twinlex
