<?php
// Logs each request as "METHOD URI USER" once it has been answered, USER being the name the wiki
// took the visitor for on its pages ("-" elsewhere), then lets the server answer as usual.
$request = $_SERVER['REQUEST_METHOD'] . ' ' . $_SERVER['REQUEST_URI'];
register_shutdown_function(function () use ($request) {
    // The other entry points (load.php, api.php) keep no session to ask.
    $user = defined('MW_ENTRY_POINT') && MW_ENTRY_POINT === 'index'
        ? RequestContext::getMain()->getUser()->getName() : '-';
    file_put_contents(getenv('WIKI_REQUEST_LOG'), "$request $user\n", FILE_APPEND | LOCK_EX);
});
return false;
