/*
 * Moves a single ribbon along a random position bend. The routine hides the ribbon, jumps to the
 * start, shows it again and then launches the movement, so that the jump itself is made while
 * nothing is emitted.
 */
#include "view/PathTrailController.h"

#include "platform/Ease.h"
#include "platform/TrailRenderer.h"
#include "platform/Tween.h"
#include "view/PathBend.h"
#include "view/PathParticleController.h"

PathTrailController::PathTrailController() : platform::SceneObject("PathTrail") {
    trail = CreateChild<platform::TrailRenderer>("trail");
    trail->width = 10;
    trail->time = 0.3f;
}

platform::Routine PathTrailController::CoMovePathBetweenPositons(platform::Vector3 startPosition,
                                                                 platform::Vector3 endPosition,
                                                                 platform::Color /*trailColor*/) {
    // Leaves before anything is touched, so the object and its ribbon stay as they are.
    if (NearlyEqual(startPosition, endPosition)) {
        co_return;
    }
    trail->SetEmitting(false);
    trail->SetActive(false);
    SetPosition(startPosition);
    const auto points = PathBend::Points(startPosition, endPosition,
                                         PathBend::SideAxisOf(startPosition, endPosition),
                                         PathBend::Kind::positions);
    trail->SetEmitting(true);
    trail->SetActive(true);
    platform::Tween::Path(this, points, PathBend::RandomDuration(), platform::PathType::CatmullRom)
        .SetEase(platform::Ease::InOutSine);
    // The movement runs alongside and takes at most 0.5 s, so a caller awaiting this routine
    // resumes after the landing.
    co_await platform::WaitForSeconds{1.0f};
}
