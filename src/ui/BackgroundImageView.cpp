// The picture that fills a page.
// SPDX-License-Identifier: MIT
#include "ui/BackgroundImageView.h"

namespace tarno {

// Chooses the picture by an exact, case-sensitive match on the type and fits it centred in
// proportion, while the coder constructor sets neither picture nor placement itself.
BackgroundImageView::BackgroundImageView(const Rect& frame, const QString& type) : ImageView(frame) {
    if (type == QLatin1String("Preferences"))
        setImage(imageNamed(QStringLiteral("PreferencesBg")));
    else if (type == QLatin1String("About"))
        setImage(imageNamed(QStringLiteral("AboutBg")));
    setImageScaling(ImageScaling::ProportionallyUpOrDown);
    setImageAlignment(ImageAlignment::Center);
}

BackgroundImageView::BackgroundImageView(const Coder&) {}

}  // namespace tarno
