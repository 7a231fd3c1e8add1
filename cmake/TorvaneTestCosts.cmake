# Seconds each of the slowest test programs ran as one process in the
# sanitizer tree (8 cores, CI's run). ctest starts the costliest first, so a
# long program does not start last and run on alone; programs not listed start
# after these. Refresh the list from a run's log when the slowest change.
include_guard(GLOBAL)
set(TORVANE_TEST_COSTS
  server_process_tests 80
  server_tests 60
  navigation_info_sheets_tests 70
  commands_tests 75
  navigation_pages_tests 50
  community.community_forum_view_tests 45
  options_tests 40
  navigation_navigator_tests 40
  startup_tests 35
  app_core_tests 35
  content.content_browse_tests 35
  selection_tests 30
  navigation_client_forum_tests 20
  remote_users_session_tests 20
  content_product_details_tests 20
  content_data_tests 20
  content.content_manufacturers_tests 20
  server_scheduling_tests 20)
