-- Server errors a user may meet, with the text shown instead (KORVA.PKG_ERRO.MENSAGEM_ERRO).
-- PADRAO is looked for inside the server's message, so one row covers the wording of
-- every backend that carries it.
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('EXTRATO_BANCARIO.SEQUENCIAL_CONTA_CORRENTE, EXTRATO_BANCARIO.DATA_MOVIMENTO', 10,
     'Já existe extrato bancário para esta conta corrente nesta data.');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('UK_EXTRATO_BANCARIO_CONTA_DATA', 10,
     'Já existe extrato bancário para esta conta corrente nesta data.');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('UNIQUE CONSTRAINT FAILED', 50, 'Registro já cadastrado. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('DUPLICATE KEY VALUE VIOLATES UNIQUE CONSTRAINT', 50, 'Registro já cadastrado. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('ORA-00001', 50, 'Registro já cadastrado. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('FOREIGN KEY CONSTRAINT FAILED', 50,
     'Registro relacionado a outro cadastro: a operação não pode ser concluída. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('VIOLATES FOREIGN KEY CONSTRAINT', 50,
     'Registro relacionado a outro cadastro: a operação não pode ser concluída. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('ORA-02292', 50,
     'Registro relacionado a outro cadastro: a operação não pode ser concluída. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('NOT NULL CONSTRAINT FAILED', 50, 'Campo obrigatório não informado. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('VIOLATES NOT-NULL CONSTRAINT', 50, 'Campo obrigatório não informado. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('ORA-01400', 50, 'Campo obrigatório não informado. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('CHECK CONSTRAINT FAILED', 60, 'Valor não permitido para o campo. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('VIOLATES CHECK CONSTRAINT', 60, 'Valor não permitido para o campo. Verifique!');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('DATABASE IS LOCKED', 70,
     'O banco de dados está ocupado por outro usuário. Tente novamente em instantes.');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('COULD NOT OBTAIN LOCK', 70,
     'O registro está em uso por outro usuário. Tente novamente em instantes.');
INSERT INTO KORVA.MENSAGEM_ERRO (PADRAO, PRIORIDADE, MENSAGEM) VALUES
    ('SERVER CLOSED THE CONNECTION', 80,
     'A conexão com o servidor de banco de dados foi perdida. Entre novamente no sistema.');
