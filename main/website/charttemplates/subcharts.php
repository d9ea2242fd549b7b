<?php
// VelorinLive live S-meter chart for the station's page: the lowest, highest
// and average readings that Velorin sends every tenth of a second, drawn by
// the site's chart component. Velorin rewrites only the marked blocks below
// ("//name>" up to "//<name") when the operator saves the S-meter design;
// each marker stands here once, the color block ahead of the colors record.
header('Content-Type: text/xml; charset=utf-8');
header('Cache-Control: no-cache, must-revalidate');
$call = basename(dirname(__FILE__));
$file = dirname(__FILE__) . '/smeter.txt';
$lo = 0; $hi = 0; $av = 0;
if (file_exists($file)) {
    $parts = explode('|', trim(file_get_contents($file)));
    if (count($parts) >= 3) {
        $lo = intval($parts[0]); $hi = intval($parts[1]); $av = intval($parts[2]);
    }
}
//color>  
$locolor="00CC00";
$hicolor="CC0000";
$avcolor="0066CC";
//<color
print "<chart>";
print "<chart_type>";
//style> 
Print "<string>column</string>";
Print "<string>column</string>";
Print "<string>column</string>";
//<style
print "</chart_type>";
print "<chart_rect x='30' y='20' width='240' height='160' ";
//rect_color> 
print "positive_color='000000' ";
//<rect_color
print "positive_alpha='100' />";
print "<axis_value min='0' max='255' steps='5' size='10' color='FFFFFF' />";
print "<series_color><color>$locolor</color><color>$hicolor</color><color>$avcolor</color></series_color>";
print "<chart_data><row><null/><string>S-meter</string></row>";
print "<row><string>Low</string><number>$lo</number></row>";
print "<row><string>High</string><number>$hi</number></row>";
print "<row><string>Average</string><number>$av</number></row>";
print "</chart_data>";
print "<update url='subcharts.php' delay='1' />";
print "</chart>";
//colors>:52224:204:13395456:52479:0://<colors
//styles>:column://<styles
?>
