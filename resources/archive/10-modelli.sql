-- Strip models: names in ten languages, then the coefficients.
-- One metre of line of 0.6 m width gives 310-380 W at 55 K; the pressure-drop
-- coefficients follow a tube bore of about 18 mm (4.5 daPa/m per tube at
-- 200 kg/h); same-side headers (D) send the water out and back over half the
-- tubes each way. The special execution (above 100 C) has heavier tubes of
-- smaller bore, hence less water per metre.

INSERT INTO ComboModelli (ID, [0], [1000], [2000], [3000], [4000], [5000], [6000], [7000], [8000], [9000], ModelloBreve) VALUES
  (1, 'Striscia radiante KV 300', 'Radiant strip KV 300', 'Bande rayonnante KV 300', 'Deckenstrahlband KV 300', 'Banda radiante KV 300', 'Stralingsstrip KV 300', 'Takvärmeband KV 300', 'Takvarmebånd KV 300', 'Bandă radiantă KV 300', 'Sálavý pás KV 300', 'KV300'),
  (2, 'Striscia radiante KV 450', 'Radiant strip KV 450', 'Bande rayonnante KV 450', 'Deckenstrahlband KV 450', 'Banda radiante KV 450', 'Stralingsstrip KV 450', 'Takvärmeband KV 450', 'Takvarmebånd KV 450', 'Bandă radiantă KV 450', 'Sálavý pás KV 450', 'KV450'),
  (3, 'Striscia radiante KV 600', 'Radiant strip KV 600', 'Bande rayonnante KV 600', 'Deckenstrahlband KV 600', 'Banda radiante KV 600', 'Stralingsstrip KV 600', 'Takvärmeband KV 600', 'Takvarmebånd KV 600', 'Bandă radiantă KV 600', 'Sálavý pás KV 600', 'KV600'),
  (4, 'Striscia radiante KV 600 HP', 'Radiant strip KV 600 HP', 'Bande rayonnante KV 600 HP', 'Deckenstrahlband KV 600 HP', 'Banda radiante KV 600 HP', 'Stralingsstrip KV 600 HP', 'Takvärmeband KV 600 HP', 'Takvarmebånd KV 600 HP', 'Bandă radiantă KV 600 HP', 'Sálavý pás KV 600 HP', 'KV600HP'),
  (5, 'Striscia radiante KV 750', 'Radiant strip KV 750', 'Bande rayonnante KV 750', 'Deckenstrahlband KV 750', 'Banda radiante KV 750', 'Stralingsstrip KV 750', 'Takvärmeband KV 750', 'Takvarmebånd KV 750', 'Bandă radiantă KV 750', 'Sálavý pás KV 750', 'KV750'),
  (6, 'Striscia radiante KV 900', 'Radiant strip KV 900', 'Bande rayonnante KV 900', 'Deckenstrahlband KV 900', 'Banda radiante KV 900', 'Stralingsstrip KV 900', 'Takvärmeband KV 900', 'Takvarmebånd KV 900', 'Bandă radiantă KV 900', 'Sálavý pás KV 900', 'KV900'),
  (7, 'Striscia radiante KV 1050', 'Radiant strip KV 1050', 'Bande rayonnante KV 1050', 'Deckenstrahlband KV 1050', 'Banda radiante KV 1050', 'Stralingsstrip KV 1050', 'Takvärmeband KV 1050', 'Takvarmebånd KV 1050', 'Bandă radiantă KV 1050', 'Sálavý pás KV 1050', 'KV1050'),
  (8, 'Striscia radiante KV 1200', 'Radiant strip KV 1200', 'Bande rayonnante KV 1200', 'Deckenstrahlband KV 1200', 'Banda radiante KV 1200', 'Stralingsstrip KV 1200', 'Takvärmeband KV 1200', 'Takvarmebånd KV 1200', 'Bandă radiantă KV 1200', 'Sálavý pás KV 1200', 'KV1200'),
  (9, 'Striscia radiante KV 1350', 'Radiant strip KV 1350', 'Bande rayonnante KV 1350', 'Deckenstrahlband KV 1350', 'Banda radiante KV 1350', 'Stralingsstrip KV 1350', 'Takvärmeband KV 1350', 'Takvarmebånd KV 1350', 'Bandă radiantă KV 1350', 'Sálavý pás KV 1350', 'KV1350'),
  (10, 'Striscia radiante KV 1500', 'Radiant strip KV 1500', 'Bande rayonnante KV 1500', 'Deckenstrahlband KV 1500', 'Banda radiante KV 1500', 'Stralingsstrip KV 1500', 'Takvärmeband KV 1500', 'Takvarmebånd KV 1500', 'Bandă radiantă KV 1500', 'Sálavý pás KV 1500', 'KV1500');

INSERT INTO Calidorane (ID, Modello, IDComboModelli, Larghezza, C1, N1, C2, N2, Ntubi, PassoTubi,
                        KdpCollD, KdpCollB, Espdp, ContH2O_ST, ContH2O_SP, ContH2O_Coll) VALUES
  (1, 'KV 300', 1, 0.30, 2.0514, 1.12, 0.165, 1.2, 2, 0.15, 4.9812e-04, 6.9088e-05, 1.85, 0.509, 0.402, 0.83),
  (2, 'KV 450', 2, 0.45, 2.8753, 1.13, 0.248, 1.2, 3, 0.15, 2.3527e-04, 3.2631e-05, 1.85, 0.763, 0.603, 1.25),
  (3, 'KV 600', 3, 0.60, 3.5794, 1.14, 0.33, 1.2, 4, 0.15, 1.3818e-04, 1.9164e-05, 1.85, 1.018, 0.804, 1.66),
  (4, 'KV 600 HP', 4, 0.60, 3.6197, 1.16, 0.33, 1.2, 6, 0.10, 6.5262e-05, 9.0516e-06, 1.85, 1.527, 1.206, 1.66),
  (5, 'KV 750', 5, 0.75, 4.2112, 1.15, 0.413, 1.2, 5, 0.15, 9.1442e-05, 1.2683e-05, 1.85, 1.272, 1.005, 2.08),
  (6, 'KV 900', 6, 0.90, 4.9638, 1.15, 0.495, 1.2, 6, 0.15, 6.5262e-05, 9.0516e-06, 1.85, 1.527, 1.206, 2.49),
  (7, 'KV 1050', 7, 1.05, 5.463, 1.16, 0.578, 1.2, 7, 0.15, 4.9069e-05, 6.8057e-06, 1.85, 1.781, 1.407, 2.91),
  (8, 'KV 1200', 8, 1.20, 5.8878, 1.17, 0.66, 1.2, 8, 0.15, 3.8329e-05, 5.3161e-06, 1.85, 2.036, 1.608, 3.33),
  (9, 'KV 1350', 9, 1.35, 6.5203, 1.17, 0.743, 1.2, 9, 0.15, 3.0824e-05, 4.2752e-06, 1.85, 2.29, 1.81, 3.74),
  (10, 'KV 1500', 10, 1.50, 6.8497, 1.18, 0.825, 1.2, 10, 0.15, 2.5365e-05, 3.5181e-06, 1.85, 2.545, 2.011, 4.16);
