<?php
// VelorinLive log statistics for the station's page: three pies (contacts by
// band, by mode, and entities by QSL status) described for the site's chart
// component. The page is asked once per pie: stats_init.php?pie=1, 2 or 3.
//
// Velorin keeps a working copy of this page and, when the operator saves the
// statistics, rewrites only the marked blocks below: what stands between an
// opening marker ("//name>") and its closing marker ("//<name") is replaced,
// everything else stays as it is written here. Each marker stands in this
// page exactly once; the characters right after an opening marker are kept
// as they are. The colors record at the end of the page keeps the colours in
// the form Velorin reads them back. Do not move the color block behind the
// colors record: the first closing marker found after an opening marker ends
// its block.
//
// Blocks: type (pie or 3d pie), color (twelve slice colours), trans_type (the
// chart's entry effect), rect_color (the back colour), title1 to title3 (the
// pies' titles), explode3/4/5, data3/4/5 and legend3/4/5 (the slices of each
// pie: how far a slice stands out, its share in percent and its label), and
// the colors record.
header('Content-Type: text/xml; charset=utf-8');
header('Cache-Control: no-cache, must-revalidate');
$pie = isset($_GET['pie']) ? intval($_GET['pie']) : 1;
if ($pie < 1 || $pie > 3) {
    $pie = 1;
}
print "<chart>";
print "<license></license>";
//type> 
print "<chart_type>3d pie</chart_type>";
//<type
print "<chart_pref rotation_x='60' />";
print "<series_color>";
//color>  
Print "<color>FF6600</color>";
Print "<color>3366CC</color>";
Print "<color>33CC33</color>";
Print "<color>CC3333</color>";
Print "<color>9933CC</color>";
Print "<color>FFCC00</color>";
Print "<color>00CCCC</color>";
Print "<color>FF3399</color>";
Print "<color>666666</color>";
Print "<color>99CC00</color>";
Print "<color>0066FF</color>";
Print "<color>CC6600</color>";
//<color
print "</series_color>";
print "<chart_transition ";
//trans_type> 
print "type='None'";
//<trans_type
print " delay='0' duration='1' order='series' />";
print "<chart_rect x='20' y='40' width='260' height='200' ";
//rect_color> 
print "positive_color='FFFFFF' ";
//<rect_color
print "positive_alpha='100' />";
print "<chart_label position='outside' size='10' color='000000' alpha='90' />";
print "<legend_label layout='vertical' bullet='circle' size='11' color='000000' alpha='90' />";
print "<legend_rect x='290' y='40' width='100' height='200' margin='5' fill_alpha='0' />";
if ($pie == 1) {
print "<draw><text x='0' y='5' width='400' height='30' h_align='center' size='14' color='333333'>";
//title1> 

print "log stats by band";
//<title1
print "</text></draw>";
print "<chart_data><row><null/>";
//legend3> 

print "<string>None</string>";
//<legend3
print "</row><row><string></string>";
//data3> 

print "<number bevel='data'>100</number>";
//<data3
print "</row></chart_data>";
print "<series_explode>";
//explode3> 

print "<number>0</number>";
//<explode3
print "</series_explode>";
}
if ($pie == 2) {
print "<draw><text x='0' y='5' width='400' height='30' h_align='center' size='14' color='333333'>";
//title2>

print "log stats by mode";
//<title2
print "</text></draw>";
print "<chart_data><row><null/>";
//legend4> 

print "<string>None</string>";
//<legend4
print "</row><row><string></string>";
//data4> 

print "<number bevel='data'>100</number>";
//<data4
print "</row></chart_data>";
print "<series_explode>";
//explode4> 

print "<number>0</number>";
//<explode4
print "</series_explode>";
}
if ($pie == 3) {
print "<draw><text x='0' y='5' width='400' height='30' h_align='center' size='14' color='333333'>";
//title3>

print "entities by QSL status";
//<title3
print "</text></draw>";
print "<chart_data><row><null/>";
//legend5> 

print "<string>None</string>";
//<legend5
print "</row><row><string></string>";
//data5> 

print "<number bevel='data'>100</number>";
//<data5
print "</row></chart_data>";
print "<series_explode>";
//explode5> 

print "<number>0</number>";
//<explode5
print "</series_explode>";
}
print "</chart>";
//colors>:26367:13395507:3394611:3355596:13382553:52479:13421568:10040319:6710886:52377:16737792:26316:16777215://<colors
?>
