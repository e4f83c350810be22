-- Orientations. The first row of each language is the orientation that a
-- new zone gets, so its texts equal the program's default orientation texts;
-- German, Dutch, Swedish, Norwegian, Romanian and Czech use the English names
-- as those defaults do.
INSERT INTO ComboOrientamento (ID, [0], [1000], [2000], [3000], [4000], [5000], [6000], [7000], [8000], [9000], QualeLato, QualeLarghezza, OrientamentoStriscia, VersoStriscia) VALUES
  (1, 'Orizzontale - Attacco sinistro', 'Horizontal - left side connection', 'Horizontal - Entrée gauche', 'Horizontal - left side connection', 'Horizontal conexión izquierda', 'Horizontal - left side connection', 'Horizontal - left side connection', 'Horizontal - left side connection', 'Horizontal - left side connection', 'Horizontal - left side connection', 'LatoX', 'LatoY', 1, 4),
  (2, 'Orizzontale - Attacco destro', 'Horizontal - right side connection', 'Horizontal - Entrée droite', 'Horizontal - right side connection', 'Horizontal conexión derecha', 'Horizontal - right side connection', 'Horizontal - right side connection', 'Horizontal - right side connection', 'Horizontal - right side connection', 'Horizontal - right side connection', 'LatoX', 'LatoY', 1, 8),
  (3, 'Verticale - Attacco superiore', 'Vertical - top side connection', 'Vertical - Entrée haute', 'Vertical - top side connection', 'Vertical conexión superior', 'Vertical - top side connection', 'Vertical - top side connection', 'Vertical - top side connection', 'Vertical - top side connection', 'Vertical - top side connection', 'LatoY', 'LatoX', 2, 4),
  (4, 'Verticale - Attacco inferiore', 'Vertical - bottom side connection', 'Vertical - Entrée basse', 'Vertical - bottom side connection', 'Vertical conexión inferior', 'Vertical - bottom side connection', 'Vertical - bottom side connection', 'Vertical - bottom side connection', 'Vertical - bottom side connection', 'Vertical - bottom side connection', 'LatoY', 'LatoX', 2, 8);

-- Building structures and their transmittance, W/m2K.
INSERT INTO ComboStruttura ([0], [1000], [2000], [3000], [4000], [5000], [6000], [7000], [8000], [9000], datoStruttura) VALUES
  ('Muratura piena non isolata', 'Solid masonry, uninsulated', 'Maçonnerie pleine non isolée', 'Vollmauerwerk ungedämmt', 'Mampostería maciza sin aislar', 'Massief metselwerk, ongeïsoleerd', 'Massivt murverk, oisolerat', 'Massivt murverk, uisolert', 'Zidărie plină neizolată', 'Plné zdivo bez izolace', 1.6),
  ('Muratura isolata', 'Insulated masonry', 'Maçonnerie isolée', 'Mauerwerk gedämmt', 'Mampostería aislada', 'Geïsoleerd metselwerk', 'Isolerat murverk', 'Isolert murverk', 'Zidărie izolată', 'Zateplené zdivo', 0.45),
  ('Pannello sandwich 80 mm', 'Sandwich panel 80 mm', 'Panneau sandwich 80 mm', 'Sandwichpaneel 80 mm', 'Panel sándwich 80 mm', 'Sandwichpaneel 80 mm', 'Sandwichpanel 80 mm', 'Sandwichpanel 80 mm', 'Panou sandwich 80 mm', 'Sendvičový panel 80 mm', 0.28),
  ('Lamiera non isolata', 'Uninsulated metal sheet', 'Tôle non isolée', 'Trapezblech ungedämmt', 'Chapa metálica sin aislar', 'Ongeïsoleerde staalplaat', 'Oisolerad plåt', 'Uisolert stålplate', 'Tablă neizolată', 'Plech bez izolace', 5.8),
  ('Vetro singolo', 'Single glazing', 'Simple vitrage', 'Einfachverglasung', 'Vidrio simple', 'Enkel glas', 'Enkelglas', 'Enkeltglass', 'Geam simplu', 'Jednoduché zasklení', 5.7),
  ('Vetrocamera', 'Double glazing', 'Double vitrage', 'Isolierverglasung', 'Doble acristalamiento', 'Dubbel glas', 'Isolerglas', 'Isolerglass', 'Geam termopan', 'Dvojité zasklení', 2.8),
  ('Lucernario in policarbonato', 'Polycarbonate rooflight', 'Lanterneau polycarbonate', 'Lichtkuppel Polycarbonat', 'Lucernario de policarbonato', 'Lichtkoepel polycarbonaat', 'Takljus polykarbonat', 'Takvindu polykarbonat', 'Luminator policarbonat', 'Polykarbonátový světlík', 3.0),
  ('Portone industriale', 'Industrial door', 'Porte industrielle', 'Industrietor', 'Puerta industrial', 'Industriedeur', 'Industriport', 'Industriport', 'Ușă industrială', 'Průmyslová vrata', 3.5),
  ('Copertura non isolata', 'Uninsulated roof', 'Toiture non isolée', 'Dach ungedämmt', 'Cubierta sin aislar', 'Ongeïsoleerd dak', 'Oisolerat tak', 'Uisolert tak', 'Acoperiș neizolat', 'Střecha bez izolace', 1.8),
  ('Copertura isolata', 'Insulated roof', 'Toiture isolée', 'Dach gedämmt', 'Cubierta aislada', 'Geïsoleerd dak', 'Isolerat tak', 'Isolert tak', 'Acoperiș izolat', 'Zateplená střecha', 0.35),
  ('Pavimento su terreno', 'Floor on ground', 'Dalle sur terre-plein', 'Boden gegen Erdreich', 'Suelo sobre terreno', 'Vloer op grond', 'Golv mot mark', 'Gulv mot grunn', 'Pardoseală pe sol', 'Podlaha na terénu', 0.6),
  ('Solaio verso locale non riscaldato', 'Floor to unheated room', 'Plancher sur local non chauffé', 'Decke zu unbeheiztem Raum', 'Forjado sobre local no calefactado', 'Vloer boven onverwarmde ruimte', 'Bjälklag mot ouppvärmt utrymme', 'Dekke mot uoppvarmet rom', 'Planșeu spre spațiu neîncălzit', 'Strop nad nevytápěným prostorem', 0.8);

-- Exposures and their correction factor.
INSERT INTO ComboCoeffEsposizione ([0], [1000], [2000], [3000], [4000], [5000], [6000], [7000], [8000], [9000], datoEsposizione) VALUES
  ('Nord', 'North', 'Nord', 'Nord', 'Norte', 'Noord', 'Norr', 'Nord', 'Nord', 'Sever', 1.2),
  ('Nord-Est', 'North-East', 'Nord-Est', 'Nordost', 'Noreste', 'Noordoost', 'Nordost', 'Nordøst', 'Nord-Est', 'Severovýchod', 1.2),
  ('Est', 'East', 'Est', 'Ost', 'Este', 'Oost', 'Öster', 'Øst', 'Est', 'Východ', 1.15),
  ('Sud-Est', 'South-East', 'Sud-Est', 'Südost', 'Sureste', 'Zuidoost', 'Sydost', 'Sørøst', 'Sud-Est', 'Jihovýchod', 1.1),
  ('Sud', 'South', 'Sud', 'Süd', 'Sur', 'Zuid', 'Söder', 'Sør', 'Sud', 'Jih', 1.0),
  ('Sud-Ovest', 'South-West', 'Sud-Ouest', 'Südwest', 'Suroeste', 'Zuidwest', 'Sydväst', 'Sørvest', 'Sud-Vest', 'Jihozápad', 1.05),
  ('Ovest', 'West', 'Ouest', 'West', 'Oeste', 'West', 'Väster', 'Vest', 'Vest', 'Západ', 1.1),
  ('Nord-Ovest', 'North-West', 'Nord-Ouest', 'Nordwest', 'Noroeste', 'Noordwest', 'Nordväst', 'Nordvest', 'Nord-Vest', 'Severozápad', 1.15),
  ('Orizzontale / non esposto', 'Horizontal / not exposed', 'Horizontal / non exposé', 'Horizontal / nicht exponiert', 'Horizontal / no expuesto', 'Horizontaal / niet blootgesteld', 'Horisontell / ej exponerad', 'Horisontal / ikke eksponert', 'Orizontal / neexpus', 'Vodorovně / neexponováno', 1.0);

-- Air changes per hour.
INSERT INTO ComboRicambi ([0], [1000], [2000], [3000], [4000], [5000], [6000], [7000], [8000], [9000], Valore) VALUES
  ('0,3 vol/h - edificio a tenuta', '0.3 vol/h - airtight building', '0,3 vol/h - bâtiment étanche', '0,3 1/h - dichtes Gebäude', '0,3 vol/h - edificio estanco', '0,3 vol/u - luchtdicht gebouw', '0,3 oms/h - tät byggnad', '0,3 oms/t - tett bygning', '0,3 vol/h - clădire etanșă', '0,3 1/h - těsná budova', 0.3),
  ('0,5 vol/h - capannone chiuso', '0.5 vol/h - closed hall', '0,5 vol/h - hall fermé', '0,5 1/h - geschlossene Halle', '0,5 vol/h - nave cerrada', '0,5 vol/u - gesloten hal', '0,5 oms/h - stängd hall', '0,5 oms/t - lukket hall', '0,5 vol/h - hală închisă', '0,5 1/h - uzavřená hala', 0.5),
  ('1 vol/h - officina', '1 vol/h - workshop', '1 vol/h - atelier', '1 1/h - Werkstatt', '1 vol/h - taller', '1 vol/u - werkplaats', '1 oms/h - verkstad', '1 oms/t - verksted', '1 vol/h - atelier', '1 1/h - dílna', 1.0),
  ('1,5 vol/h - magazzino con portoni', '1.5 vol/h - warehouse with doors', '1,5 vol/h - entrepôt avec portes', '1,5 1/h - Lager mit Toren', '1,5 vol/h - almacén con puertas', '1,5 vol/u - magazijn met deuren', '1,5 oms/h - lager med portar', '1,5 oms/t - lager med porter', '1,5 vol/h - depozit cu uși', '1,5 1/h - sklad s vraty', 1.5),
  ('2 vol/h - officina con aspirazione', '2 vol/h - workshop with extraction', '2 vol/h - atelier avec aspiration', '2 1/h - Werkstatt mit Absaugung', '2 vol/h - taller con extracción', '2 vol/u - werkplaats met afzuiging', '2 oms/h - verkstad med utsug', '2 oms/t - verksted med avsug', '2 vol/h - atelier cu exhaustare', '2 1/h - dílna s odsáváním', 2.0),
  ('3 vol/h - zona di carico', '3 vol/h - loading area', '3 vol/h - zone de chargement', '3 1/h - Ladezone', '3 vol/h - zona de carga', '3 vol/u - laadzone', '3 oms/h - lastzon', '3 oms/t - lastesone', '3 vol/h - zonă de încărcare', '3 1/h - nakládací zóna', 3.0);
