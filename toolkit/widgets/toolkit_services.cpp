#include "toolkit/widgets/widget_services.h"

// The services components use when no other is installed.
VX_WidgetServices& defaultWidgetServices() {
  static VX_WidgetServices services;
  return services;
}
