# The images the archive, statistics and recipe windows share (gender and registration marks).
qt_add_resources(platform_widgets "widget_images" PREFIX "/widgets"
    FILES images/man.svg images/woman.svg images/registration.svg
          images/import_start.svg images/import_stop.svg)
