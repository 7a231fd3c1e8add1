# Seconds each of the slowest test programs ran as one process in the
# sanitizer tree (a fresh clone's run of .ci/run on 6 cores). ctest starts the
# costliest first, so a long program does not start last and run on alone;
# programs not listed start after these. Refresh the list from a run's log
# when the slowest change.
include_guard(GLOBAL)
set(TORVANE_TEST_COSTS
  guide_info_sheets_tests 59
  server_process_tests 54
  sales.sales_window_tests 52
  commands_tests 39
  server_tests 34
  books_tests 34
  community.community_forum_view_tests 34
  scheduling.scheduling_data_tests 31
  guide_pages_tests 24
  main_window_tests 23
  guide_navigator_tests 22
  content.content_browse_tests 20
  selection_tests 18
  options_tests 18
  startup_tests 17
  content_product_details_tests 15
  app_core_tests 15)
